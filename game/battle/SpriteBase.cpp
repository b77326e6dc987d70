#include "battle/SpriteBase.h"

void SpriteBase::initData() {
    initProperty();
    setDir(1);
}
