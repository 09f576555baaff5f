#include "AudioResource.h"

// Placeholder until the loader lands.
AudioResource::AudioResource(std::string n) : name(std::move(n)) {}
AudioResource::~AudioResource() = default;
