#pragma once
// Straight into a stacking game without the city: the developer flag `--play-tower N`.

// Once the main scene runs, starts a stacking game for the first level of tower type `colorType`
// (1 to 5). Any other type is reported and type 1 is played.
void StartPlayTower(int colorType);
