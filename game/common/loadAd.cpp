/*
 * Keeps the latest layer and node pair for both getters.
 */
#include "game/common/loadAd.h"

void loadAd::loadInterAd(engine::Layer* layer, engine::Node* menu)
{
    adLayer_ = layer;
    adMenu_ = menu;
}
