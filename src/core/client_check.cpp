/*
 * Proves the client library can be loaded by opening it with dlopen and closing the handle again
 * at once.
 */
#include "core/client_check.h"

#include <dlfcn.h>

namespace core {

bool DatabaseClientInstalled(const QString& library) {
  const QByteArray name = library.toLocal8Bit();
  void* handle = dlopen(name.constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return false;
  dlclose(handle);
  return true;
}

}  // namespace core
