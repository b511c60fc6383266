// Device information: what kind of device the game runs on. Set by the app backend at start-up,
// held in the current world's context (a new world starts with what the process last reported).
#pragma once

#include "platform/EngineContext.h"

struct Device {
    static inline ContextField<&DeviceState::isHandheld> isHandheld; // a phone or tablet
    static inline ContextField<&DeviceState::platform> platform;
    static inline ContextField<&DeviceState::model> model;
    static inline ContextField<&DeviceState::uniqueIdentifier> uniqueIdentifier;
    static inline ContextField<&DeviceState::regionCode> regionCode;
    static inline ContextField<&DeviceState::applicationIdentifier> applicationIdentifier;
};
