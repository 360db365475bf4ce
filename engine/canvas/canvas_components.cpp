/*
 * Fills the component registry with the canvas types, each under the string that content uses for
 * it. That string need not be the class name: UIImage is registered as "Image".
 */
#include "engine/canvas/canvas_components.hpp"

#include "engine/canvas/button.hpp"
#include "engine/canvas/canvas.hpp"
#include "engine/canvas/canvas_group.hpp"
#include "engine/canvas/graphic.hpp"
#include "engine/canvas/rect_transform.hpp"
#include "engine/canvas/slider.hpp"

namespace ink {

void RegisterCanvasComponents(ComponentRegistry& registry) {
  registry.Add<Canvas>("Canvas");
  registry.Add<RectTransform>("RectTransform");
  registry.Add<Text>("Text");
  registry.Add<UIImage>("Image");
  registry.Add<Slider>("Slider");
  registry.Add<CanvasGroup>("CanvasGroup");
  registry.Add<Button>("Button");
}

}  // namespace ink
