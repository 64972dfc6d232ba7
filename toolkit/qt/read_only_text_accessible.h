#pragma once

#include <algorithm>
#include <type_traits>
#include <utility>

#include <QAccessibleWidget>
#include <QLabel>
#include <QStyle>

#include "toolkit/qt/element_views.h"

namespace zappling {

// Where a read-only text is drawn: a count on its line, a label's text inside its margins,
// placed as the label aligns it.
inline QRect textArea(const CounterView* counter) { return counter->textLine(); }
inline QRect textArea(const QLabel* label) {
    const int margin = label->margin();
    QRect area = label->contentsRect().marginsRemoved({margin, margin, margin, margin});
    area.setLeft(area.left() + std::max(0, label->indent()));
    const QSize size = label->fontMetrics().size(0, label->text());
    return QStyle::alignedRect(label->layoutDirection(), label->alignment(), size, area);
}

// A text that the player reads but cannot change: a count, the dialog's prompt, offered with its
// selection, its characters' places and its attributes as one run over the whole text. Qt 6.4's own
// line edit offers an empty run at each offset, from which a screen reader that splits the text by
// its runs (Orca, to switch languages) loses the last character, and a one-digit count altogether.
// A `language` (a BCP 47 tag) is one of the run's attributes: a screen reader that switches voices
// by it speaks the text in that language (neither Orca 43 nor Orca 48 does yet).
template <typename View>
class ReadOnlyTextAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    ReadOnlyTextAccessible(View* view, QAccessible::Role role, QString language = {})
        : QAccessibleWidget(view, role), view_(view), language_(std::move(language)) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value ||
            (t == QAccessible::Name && view_->accessibleName().isEmpty())) {
            return view_->text();
        }
        return QAccessibleWidget::text(t);
    }

    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index == 0 && view_->hasSelectedText()) {
            *start = view_->selectionStart();
            *end = *start + static_cast<int>(view_->selectedText().size());
        }
    }
    int selectionCount() const override { return view_->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { view_->setSelection(0, 0); }
    void setSelection(int, int start, int end) override { view_->setSelection(start, end - start); }

    int cursorPosition() const override {
        if constexpr (std::is_same_v<View, CounterView>) {
            return view_->cursorPosition();
        } else {
            return 0;
        }
    }
    void setCursorPosition(int position) override {
        if constexpr (std::is_same_v<View, CounterView>) {
            view_->setCursorPosition(position);
        } else {
            Q_UNUSED(position);
        }
    }

    QString text(int start, int end) const override {
        return view_->text().mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(view_->text().size()); }

    // Where each character stands: along its line from where the text is drawn, as the counts and
    // the prompt's lines are laid out, left-aligned.
    QRect characterRect(int offset) const override {
        const QString text = view_->text();
        if (offset < 0 || offset >= text.size()) {
            return {};
        }
        const QFontMetrics metrics = view_->fontMetrics();
        const int lineStart = static_cast<int>(text.lastIndexOf(u'\n', offset - 1)) + 1;
        const int line = static_cast<int>(text.left(offset).count(u'\n'));
        const QRect area = textArea(view_);
        const QPoint at(area.left() +
                            metrics.horizontalAdvance(text.mid(lineStart, offset - lineStart)),
                        area.top() + line * metrics.lineSpacing());
        const QRect character(at,
                              QSize(metrics.horizontalAdvance(text.at(offset)), metrics.height()));
        return QRect(view_->mapToGlobal(character.topLeft()), character.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        for (int offset = 0; offset < characterCount(); ++offset) {
            if (characterRect(offset).contains(point)) {
                return offset;
            }
        }
        return -1;
    }
    void scrollToSubstring(int, int) override {} // the whole text is always in view

    QString attributes(int offset, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        if (offset < 0 || offset > *end) {
            *start = *end = -1;
            return {};
        }
        return language_.isEmpty() ? QString() : QStringLiteral("language:%1;").arg(language_);
    }

private:
    View* view_;
    QString language_;
};

} // namespace zappling
