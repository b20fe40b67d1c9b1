#pragma once
// Pictures of the build screen, painted once per process: the tower type buttons (a tower of the
// type's colour and level with the type's symbol, plain and with the selection outline), the
// hint finger, the street pictures of the mission panel and the clouds of the transitions.
#include <memory>

#include "platform/UI.h"

namespace ostrel::citysprites {

// Tower type 1 to 4 (red, blue, green, yellow); variant 0 plain, 1 roof, 2 and 3 roof and balcony.
std::shared_ptr<Sprite> TypeButton(int type, int variant, bool outline);
std::shared_ptr<Sprite> Finger();
// District 1 to 5.
std::shared_ptr<Sprite> StreetPicture(int district);
std::shared_ptr<Sprite> Cloud();
// The type's symbol in white on its colour, for tips and markers on screen.
std::shared_ptr<Sprite> TypeBadge(int type);
// A little person, next to population numbers.
std::shared_ptr<Sprite> Person();

}  // namespace ostrel::citysprites
