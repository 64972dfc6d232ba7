#pragma once

#include <string_view>

// The names by which handlers reach the window and its elements.
namespace zappling::names {

inline constexpr std::string_view F_Zappling = "F_Zappling";
inline constexpr std::string_view Form = "Form"; // the name the window's own events carry
inline constexpr std::string_view B_Reload = "B_Reload";
inline constexpr std::string_view E_Missed = "E_Missed";
inline constexpr std::string_view E_Killed = "E_Killed";
inline constexpr std::string_view Timer1 = "Timer1";
inline constexpr std::string_view Ti_Bild3 = "Ti_Bild3";
inline constexpr std::string_view Ti_Bild2 = "Ti_Bild2";
inline constexpr std::string_view Ti_Bild1 = "Ti_Bild1";
inline constexpr std::string_view S_Bullets = "S_Bullets";
inline constexpr std::string_view Shape1 = "Shape1";
inline constexpr std::string_view Label2 = "Label2";
inline constexpr std::string_view Label1 = "Label1";
inline constexpr std::string_view Bild3 = "Bild3";
inline constexpr std::string_view Bild1 = "Bild1";
inline constexpr std::string_view Killed = "Killed";
inline constexpr std::string_view Bild2 = "Bild2";

} // namespace zappling::names
