#pragma once

// The benchmark table, in Markdown: its header, then a row for every figure, each as its median
// with min and max.

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

struct Stats {
    double median;
    double min;
    double max;
};

inline Stats statsOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

inline std::string shown(const Stats& s) {
    char text[96];
    std::snprintf(text, sizeof text, "%.2f (%.2f to %.2f)", s.median, s.min, s.max);
    return text;
}

inline void printTableHeader() {
    std::printf("| Figure | Unit | Zappling: median (min to max) | Floor: median (min to max) | "
                "Ratio | Budget | Met |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
}

inline void printRow(const char* figure, const char* unit, const std::string& game,
                     const std::string& floor, const std::string& ratio, const std::string& budget,
                     bool met) {
    std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", figure, unit, game.c_str(), floor.c_str(),
                ratio.c_str(), budget.c_str(), met ? "yes" : "**no**");
    std::fflush(stdout);
}

// A figure of the game against the same figure of the floor: the ratio of the medians must
// stay within `ratioBudget`, and the game's median under `absoluteBudget` where one is given.
inline void printComparison(const char* figure, const char* unit, const std::vector<double>& game,
                            const std::vector<double>& floor, double ratioBudget,
                            std::optional<double> absoluteBudget = std::nullopt) {
    const Stats g = statsOf(game), f = statsOf(floor);
    const double ratio = g.median / f.median;
    char ratioText[32], budget[64];
    std::snprintf(ratioText, sizeof ratioText, "%.3f", ratio);
    if (absoluteBudget) {
        std::snprintf(budget, sizeof budget, "ratio <= %.2f, median < %.1f %s", ratioBudget,
                      *absoluteBudget, unit);
    } else {
        std::snprintf(budget, sizeof budget, "ratio <= %.2f", ratioBudget);
    }
    const bool met = ratio <= ratioBudget && (!absoluteBudget || g.median < *absoluteBudget);
    printRow(figure, unit, shown(g), shown(f), ratioText, budget, met);
}

// A figure of the game alone, whose median must lie in [low, high].
inline void printFigure(const char* figure, const char* unit, const std::vector<double>& values,
                        double low, double high, const std::string& budget) {
    const Stats s = statsOf(values);
    printRow(figure, unit, shown(s), "-", "-", budget, s.median >= low && s.median <= high);
}
