/*
 * Creates its power bar at construction and adds it as a child.
 */
#include "ui/hud/aiming/PowerBarContainer.h"

PowerBarContainer::PowerBarContainer() : cuePowerBar(PowerBar::create()) { addChild(cuePowerBar); }
