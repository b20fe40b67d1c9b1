#pragma once
// The script action `drop OFFSET`: taps in the frame whose drop lands the hanging floor at OFFSET
// (a signed fraction of the top floor's width), and lets the script go on after that tap. With no
// floor on the crane yet, it waits for the next one and the script goes on after a fixed bound.
namespace ostrel {
void InstallDropAction();
}
