#pragma once
// The last step of a run, after the dump and the screenshot: every object of the world goes
// while the Android libraries still answer (so the ad dispatcher's end tells the ad library to
// shut down), then the Java runtime and the audio device stop.
namespace ostrel {
void EndRun();
}
