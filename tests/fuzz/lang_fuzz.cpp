// Translation tables of any content: every key gives a text in every
// language.
#include "fuzz/fuzz_support.h"
#include "platform/lang/lang.h"

using namespace platform::lang;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Table table = Table::Parse(fuzz::Bytes(data, size));
  for (const QString& key : table.Keys())
    for (int n = 1; n <= kLanguageCount; ++n) table.Text(key, LanguageFromNumber(n));
  table.Text(QStringLiteral("IDS_1"), Language::Polish);
  return 0;
}
