/*
 * Gives tests a UIManager whose texts, images, slider and marker are wired by hand instead of
 * loaded from a scene. The constructor registers the components, then builds the elements under
 * one canvas root, where Find reaches them by name, and stores them in the manager's fields. Tests
 * call the manager directly or by operation name through Invoke, and run frames on the engine to
 * let timed changes happen.
 */
#pragma once
// A heads-up display built in code: a UIManager with one element of each kind, on an engine with
// the game's components and their named operations registered.

#include "engine/canvas/canvas.hpp"
#include "engine/canvas/graphic.hpp"
#include "engine/canvas/rect_transform.hpp"
#include "engine/canvas/slider.hpp"
#include "engine/core/engine.hpp"
#include "src/game/game_setup.hpp"
#include "src/ui/ui_manager.hpp"

namespace ink::game {

struct Hud {
  Engine engine;
  // Members are initialized in the order of declaration, so engine must stay above root, which
  // already uses its active scene.
  GameObject* root = engine.ActiveScene().CreateObject("Canvas");
  UIManager* ui = nullptr;

  Hud() {
    RegisterAllComponents(engine.Registry());
    root->AddComponent<Canvas>();
    ui = root->AddComponent<UIManager>();
    ui->levelTxt = MakeText("LevelTxt");
    ui->fromLvlTxt = MakeText("FromLvlTxt");
    ui->toLvlTxt = MakeText("ToLvlTxt");
    ui->coinsTxt = MakeText("CoinsTxt");
    ui->complimentTxt = MakeText("ComplimentTxt");
    ui->ruleTxt = MakeText("RuleTxt");
    ui->swipeToTxt = MakeText("SwipeToTxt");
    ui->tutorialTxt = MakeText("TutorialTxt");
    ui->levelCompleteTxt = MakeText("LevelCompleteTxt");
    ui->pointTxt = MakeText("PointTxt");
    ui->handIcon = MakeImage("HandIcon");
    ui->tutorialCursor = MakeImage("TutorialCursor");
    ui->crossHair = &MakeImage("CrossHair")->GetGameObject();
    ui->pointRoot = engine.ActiveScene().CreateObject("PointRoot", root);
    GameObject* bar = Element("Slider");
    ui->slider = bar->AddComponent<Slider>();
  }

  GameObject* Element(const char* name) {
    GameObject* go = engine.ActiveScene().CreateObject(name, root);
    go->AddComponent<RectTransform>();
    return go;
  }
  Text* MakeText(const char* name) { return Element(name)->AddComponent<Text>(); }
  UIImage* MakeImage(const char* name) { return Element(name)->AddComponent<UIImage>(); }

  // The result tells whether the call went through, so tests assert it before they look at an
  // element.
  bool Invoke(const char* operation, OperationArg arg = {}) {
    return engine.Registry().Invoke(*ui, operation, std::move(arg));
  }
};

}  // namespace ink::game
