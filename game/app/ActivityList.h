#pragma once
// The seven activities in the order the selection screen shows them.

// Puts their makers into the screen factory (activityScene(level)); the app does it at start.
void enterActivities();
