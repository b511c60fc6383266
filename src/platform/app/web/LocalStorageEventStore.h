// The event queue's store in the browser: the JSON lines under one localStorage key, written
// back whole at every change, so an event is kept the moment it is logged.
#pragma once

#include <string>

#include "platform/services/EventQueue.h"

class LocalStorageEventStore : public EventStore {
  public:
    explicit LocalStorageEventStore(std::string key = "gridglow.events");
    std::vector<std::string> Load() override;
    bool Append(const std::string& line) override;
    bool Replace(const std::vector<std::string>& lines) override;

  private:
    bool Write(const std::string& text);
    std::string key;
    std::string text; // what is stored, kept so an append does not read it back
    bool failing = false;
};
