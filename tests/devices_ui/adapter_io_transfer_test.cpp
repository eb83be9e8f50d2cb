// Inputs and outputs edited in their editors, sent to devsim's adapter with
// the settings write and read back from it byte for byte.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include "data/db_tormic.h"
#include "data/kinds.h"
#include "devices/adapter_io.h"
#include "devices/config_transfer.h"
#include "devices/config_write.h"
#include "devices/ui/adapter_io_commands.h"
#include "devices/ui/adapter_io_editors.h"
#include "devices_ui/devsim_group_fixture.h"
#include "platform/ui/message_box.h"

namespace {

using platform::ui::Responder;

class AdapterIoTransfer : public testsupport::DevsimGroupTest {};

TEST_F(AdapterIoTransfer, EditedInputsAndOutputsAreWrittenToTheAdapterAndReadBackEqual) {
  UseGroup(data::kModeAdapter);
  Responder answers;
  answers.QueueDialog([](QDialog* d) {
    auto* e = static_cast<TformKonfigWejVXA*>(d);
    for (int i = 0; i < devices::kAdapterInputCount; ++i) {
      e->edTyp[i]->setCurrentIndex(i % 3);
      e->edCzas[i]->setValue(i * 15);
      e->edJedn[i]->setCurrentIndex(i % 2);
    }
    e->btOK->click();
    return d->result();
  });
  devices::ui::EditAdapterInputsCommand(nullptr);
  answers.QueueDialog([](QDialog* d) {
    auto* e = static_cast<TformKonfigWyjVXA*>(d);
    // Every reaction on every output, times across their range.
    for (int k = 1; k <= devices::kAdapterOutputCount; ++k) {
      e->page->setCurrentIndex(k - 1);
      e->edTyp[k - 1]->setCurrentIndex(k % 2);
      for (int n = 1; n <= devices::kOutputEventCount; ++n) {
        const auto& row = e->Row(k, n);
        row.reaction->setCurrentIndex((n + k) % 5);
        row.time->setValue((n * 7 + k) % 120 + 1);
        row.unit->setCurrentIndex(n % 2);
      }
    }
    e->btOK->click();
    return d->result();
  });
  devices::ui::EditAdapterOutputsCommand(nullptr);
  ASSERT_EQ(answers.DialogCount(), 2);

  QByteArray inputs;
  for (int i = 0; i < devices::kAdapterInputCount; ++i) {
    const int type = i % 3 == 2 ? 255 : i % 3;
    inputs += static_cast<char>(type);
    inputs += static_cast<char>(type == 255 ? 0 : i * 15 + (i % 2 ? 128 : 0));
  }
  ASSERT_EQ(devices::AdapterBlockBytes(data::GetConfigValue(66, kGroup)), inputs);

  Start(QStringLiteral("device adapter\n"));
  EXPECT_TRUE(devices::WriteDeviceSettings(true, 0));
  bool ok = false;
  const devices::TListaKonfiguracjiCzytnika list = devices::ReadConfigurationList(ok, {}, false);
  ASSERT_TRUE(ok);
  ASSERT_EQ(list.size(), 80u);
  auto deviceBytes = [&](int entry, int size) {
    return QByteArray(reinterpret_cast<const char*>(list[entry - 1].buffer.data()), size);
  };
  EXPECT_EQ(deviceBytes(66, 16), inputs);
  for (int k = 1; k <= devices::kAdapterOutputCount; ++k) {
    SCOPED_TRACE(k);
    const QByteArray stored = devices::AdapterBlockBytes(data::GetConfigValue(66 + k, kGroup));
    ASSERT_EQ(stored.size(), 96);
    EXPECT_EQ(deviceBytes(66 + k, 96), stored);
    // What the adapter holds is what the editor showed.
    devices::AdapterOutput output;
    devices::ApplyOutputBytes(deviceBytes(66 + k, 96), output);
    EXPECT_EQ(output.type, k % 2);
    for (int n = 1; n <= devices::kOutputEventCount; ++n) {
      const int reaction = (n + k) % 5;
      EXPECT_EQ(output.events[n - 1].reaction, reaction) << n;
      if (reaction == devices::kMonostable) {
        EXPECT_EQ(output.events[n - 1].time, (devices::ReactionTime{(n * 7 + k) % 120 + 1, n % 2 == 1})) << n;
      }
    }
  }
}

}  // namespace
