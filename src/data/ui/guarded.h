#pragma once
// The default error box of the windows of this library: a command that
// fails on the database shows the server's text and ends.

#include <QWidget>

#include "core/application.h"
#include "platform/db/db_error.h"
#include "platform/ui/message_box.h"

namespace data_ui {

template <typename F>
void Guarded(QWidget* owner, F&& command) {
  try {
    command();
  } catch (const platform::db::DbError& e) {
    platform::ui::ShowMessage(owner, core::ApplicationTitle(), e.message(), platform::ui::Icon::Error,
                              platform::ui::Buttons::Ok);
  }
}

}  // namespace data_ui
