#pragma once
// The first scene until the logo and title scenes exist: the game's title
// over a plain background, with the scene bases' key handling.

#include "app/SceneBase.h"

class PlaceholderScene : public SceneBase {
public:
    static PlaceholderScene* create();
    bool init() override;

    static constexpr int kBackgroundTag = 1;
    static constexpr int kTitleTag = 2;
};
