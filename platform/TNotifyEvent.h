// The plain notification every component event builds on: who sent it, nothing more.
#pragma once

#include <functional>

class TComponent;

using TNotifyEvent = std::function<void(TComponent* sender)>;
