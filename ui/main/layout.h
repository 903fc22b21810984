#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where everything sits on the main window, in window pixels. The window builds itself from
// this table, and the asset generator draws its sketch of the window over the background from
// the same table.
namespace layout {

inline constexpr QSize kWindow{509, 228};
// The banknote picture, one pixel above the top edge.
inline constexpr QPoint kBackground{0, -1};
inline constexpr QRect kTitle{8, 9, 394, 65};
// The prompt's width follows its text; this is the first prompt's box.
inline constexpr QRect kPrompt{8, 80, 103, 13};
inline constexpr QRect kSeries{8, 96, 25, 21};
inline constexpr QRect kDigits{40, 96, 89, 21};
// Over both entry fields once a number has been checked.
inline constexpr QRect kResult{8, 96, 121, 21};
inline constexpr QRect kClear{8, 120, 59, 17};
inline constexpr QRect kOk{72, 120, 57, 17};
inline constexpr QRect kGauge{8, 144, 120, 9};
// The five side buttons, top to bottom, each `kSideButtonPitch` below the one before.
inline constexpr QRect kFirstSideButton{408, 39, 93, 22};
inline constexpr int kSideButtonPitch = 28;

inline constexpr QRect sideButton(int index) {
    return kFirstSideButton.translated(0, index * kSideButtonPitch);
}

} // namespace layout
