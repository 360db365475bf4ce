#pragma once
// How many ready copies a pool may be asked to hold: a level needs tens; far more is a content
// mistake that would only stall the start of the game.

namespace ink::game {

inline constexpr int kMaxPoolCapacity = 10000;

}  // namespace ink::game
