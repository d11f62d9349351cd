// The screen's layout: a 640 x 480 display, the play field on its left and
// the side panel on its right.
#pragma once

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;
inline constexpr int kFieldWidth = 500;                       // where objects fly
inline constexpr int kPanelWidth = 140;                       // score and spare craft
inline constexpr int kPanelX = kScreenWidth - kPanelWidth;    // the panel's left edge
static_assert(kPanelX == kFieldWidth);
