#include "app/AppDelegate.h"

void AppDelegate::endFromHost() {}
