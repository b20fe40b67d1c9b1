#pragma once
// The script action `drop OFFSET`: taps in the frame whose drop lands the hanging floor at OFFSET
// (a signed fraction of the top floor's width), and lets the script go on after that tap.
namespace ostrel {
void InstallDropAction();
}
