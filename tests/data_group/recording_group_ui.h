#pragma once
// The windows' side of the current group as a record of what it was asked
// to do, with a queued answer for the group choice dialog.

#include <deque>

#include "data/current_group.h"

class RecordingGroupUi : public data::GroupUi {
 public:
  std::vector<std::vector<data::MenuItemState>> menus;
  std::vector<bool> readDescriptions;
  int memoryResets = 0;
  int titleUpdates = 0;
  int deviceNumberReads = 0;
  int choices = 0;
  QString deviceNumber;
  std::deque<int> chosenGroups;

  void ApplyMenuStates(const std::vector<data::MenuItemState>& states) override { menus.push_back(states); }
  void SetReadDescriptionsEnabled(bool enabled) override { readDescriptions.push_back(enabled); }
  void ResetMemoryGroup() override { ++memoryResets; }
  QString DeviceNumberText() override {
    ++deviceNumberReads;
    return deviceNumber;
  }
  std::optional<int> ChooseGroup() override {
    ++choices;
    if (chosenGroups.empty()) return std::nullopt;
    const int group = chosenGroups.front();
    chosenGroups.pop_front();
    return group;
  }
  void UpdateTitle() override { ++titleUpdates; }
};
