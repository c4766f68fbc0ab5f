#pragma once
// Registers the audio layer's component types for templates and scenes ("AudioSource").
namespace engine {
void RegisterAudioComponents();
}
