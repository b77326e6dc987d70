#pragma once
// The first scene: up to two splash pictures, three seconds each, then the
// upload scene (music and sound preloading) through a fade through black.
// With neither picture the scene passes on at its first frame.

#include "app/SceneBase.h"

class LogoScene : public SceneBase {
public:
    static constexpr int kTagFirstLogo = 2334;
    static constexpr float kLogoSeconds = 3.f;
    static constexpr const char* kFirstLogo = "image/fcm_logo1.png";
    static constexpr const char* kSecondLogo = "image/fcm_logo.png";

    static LogoScene* createScene();
    ~LogoScene() override;

    bool init() override;
    void initData() {}
    void initView();
    void showLogo(float dt);
    void gotoUpLoadScene(float dt);
};
