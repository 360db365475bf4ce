/*
 * Writes a number behind a fixed plus sign; without a text it does nothing.
 */
#include "src/ui/plus_one.hpp"

#include "engine/canvas/graphic.hpp"
#include "engine/core/number_format.hpp"

namespace ink::game {

void PlusOne::ShowValue(int value) {
  if (valueTxt) valueTxt->text = FormatNumber(value, "+{0}");
}

}  // namespace ink::game
