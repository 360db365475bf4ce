// Pointer events pushed into SDL's queue reach the engine's input through the window pump as one
// primary pointer: mouse or first finger, never both for one gesture.
#include <SDL.h>

#include "headless_graphics.hpp"

namespace ink::testing {
namespace {

class WindowInputTest : public HeadlessGraphics {
 protected:
  // Button and motion events keep their fields in different members of SDL's event union, so the
  // type decides which are filled in. The other fields stay zero.
  void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  }
  // Finger positions are fractions of the window from 0 to 1, unlike the mouse's pixels, so the
  // tests multiply by kWidth and kHeight to get the expected point.
  void Finger(Uint32 type, float x, float y, SDL_FingerID finger = 1, SDL_TouchID touch = 5) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
  struct Sample {
    bool down, up, held;
    glm::vec2 position;
  };
  // One frame of the app's loop: pump, then run the frame (which samples the input).
  Sample Frame() {
    EXPECT_TRUE(graphics().PumpEvents());
    engine.Frame();
    const Input& in = engine.GetInput();
    return {in.PointerDown(), in.PointerUp(), in.PointerHeld(), in.PointerPosition()};
  }
};

// Down and up last for one frame, while held spans the frames between them. The last frame
// receives no event and shows that up clears by itself.
TEST_F(WindowInputTest, MousePressMoveReleaseArriveInTheirFrames) {
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  Sample s = Frame();
  EXPECT_TRUE(s.down);
  EXPECT_EQ(s.position, glm::vec2(10, 20));
  Mouse(SDL_MOUSEMOTION, 30, 40);
  s = Frame();
  EXPECT_FALSE(s.down);
  EXPECT_TRUE(s.held);
  EXPECT_EQ(s.position, glm::vec2(30, 40));
  Mouse(SDL_MOUSEBUTTONUP, 30, 40);
  s = Frame();
  EXPECT_TRUE(s.up);
  EXPECT_FALSE(s.held);
  s = Frame();
  EXPECT_FALSE(s.up);
}

TEST_F(WindowInputTest, TouchWithItsMouseCopiesCountsOnce) {
  // What SDL sends for one tap when touches also make mouse events, and the reverse.
  Finger(SDL_FINGERDOWN, 0.5f, 0.25f);
  // The copy carries SDL's touch-mouse id and a position of its own, so the position read below
  // tells which of the two events was used.
  Mouse(SDL_MOUSEBUTTONDOWN, 45, 40, SDL_TOUCH_MOUSEID);
  Sample s = Frame();
  EXPECT_TRUE(s.down);
  EXPECT_EQ(s.position, glm::vec2(kWidth * 0.5f, kHeight * 0.25f));
  Finger(SDL_FINGERUP, 0.5f, 0.25f);
  Mouse(SDL_MOUSEBUTTONUP, 45, 40, SDL_TOUCH_MOUSEID);
  s = Frame();
  EXPECT_TRUE(s.up);
  EXPECT_FALSE(s.down);
  s = Frame();
  EXPECT_FALSE(s.up);
  EXPECT_FALSE(s.down);

  Mouse(SDL_MOUSEBUTTONDOWN, 5, 6);
  // The reverse case: the finger event is marked as made from the mouse and lies far from (5, 6),
  // so following it would show at once.
  Finger(SDL_FINGERDOWN, 0.9f, 0.9f, 1, SDL_MOUSE_TOUCHID);
  s = Frame();
  EXPECT_TRUE(s.down);
  EXPECT_EQ(s.position, glm::vec2(5, 6));
  Finger(SDL_FINGERUP, 0.9f, 0.9f, 1, SDL_MOUSE_TOUCHID);
  Mouse(SDL_MOUSEBUTTONUP, 5, 6);
  EXPECT_TRUE(Frame().up);
}

TEST_F(WindowInputTest, OnlyTheFirstFingerDrivesThePointer) {
  Finger(SDL_FINGERDOWN, 0.1f, 0.1f, 1);
  Finger(SDL_FINGERDOWN, 0.8f, 0.8f, 2);
  Sample s = Frame();
  EXPECT_TRUE(s.down);
  EXPECT_EQ(s.position, glm::vec2(kWidth * 0.1f, kHeight * 0.1f));
  // The second finger lifts in the same frame in which the first one moves. Its release must not
  // end the press, and the pointer must follow the first finger.
  Finger(SDL_FINGERUP, 0.8f, 0.8f, 2);
  Finger(SDL_FINGERMOTION, 0.2f, 0.2f, 1);
  s = Frame();
  EXPECT_FALSE(s.up);
  EXPECT_TRUE(s.held);
  EXPECT_EQ(s.position, glm::vec2(kWidth * 0.2f, kHeight * 0.2f));
  Finger(SDL_FINGERUP, 0.2f, 0.2f, 1);
  EXPECT_TRUE(Frame().up);
}

TEST_F(WindowInputTest, ClosingTheWindowEndsThePump) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  // Calls the pump directly because the Frame helper expects it to return true.
  EXPECT_FALSE(graphics().PumpEvents());
  EXPECT_TRUE(graphics().QuitRequested());
}

}  // namespace
}  // namespace ink::testing
