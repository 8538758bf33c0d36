/*
 * Stores two borrowed pointers for later reading; a second call overwrites both.
 */
#include "game/common/GameScreen.h"

void GameScreen::loadInterAd(engine::Layer* layer, engine::Node* menu)
{
    adLayer_ = layer;
    adMenu_ = menu;
}
