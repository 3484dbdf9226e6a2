/*
 * Renders an error as text and turns an exception in flight of whatever type into an `Error`.
 */
#include "engine/base/error.h"

#include <filesystem>
#include <utility>

#include "engine/base/format.h"
#include "engine/base/type_name.h"

namespace Engine {

Error::Error(ErrorKind kind, std::string message, std::source_location site)
    : kind_(kind), message_(std::move(message)), site_(site) {}

std::string Error::Summary() const { return Format("{0}Error: {1}", kind_, message_); }

std::string Error::Trace() const {
  const std::string file = std::filesystem::path(site_.file_name()).filename();
  return Format("  at {0} ({1}:{2})", site_.function_name(), file, site_.line());
}

std::string Error::FullText() const { return Summary() + "\n" + Trace(); }

Error CaughtError(std::source_location site) {
  try {
    // The bare `throw` raises the exception being handled once more so that its type picks a
    // branch; with none in flight it ends the program.
    throw;
  } catch (const Error& error) {
    // An `Error` keeps the site that threw it, while the other branches can only give the `site`
    // passed in.
    return error;
  } catch (const std::filesystem::filesystem_error& error) {
    return {ErrorKind::Io, error.what(), site};
  } catch (const std::exception& error) {
    return {ErrorKind::General, SimpleTypeName(typeid(error)) + ": " + error.what(), site};
  } catch (...) {
    return {ErrorKind::General, "an exception of an unknown type", site};
  }
}

void ThrowOutOfRange(long long index, std::size_t size, std::source_location site) {
  throw Error(ErrorKind::OutOfRange, Format("index {0} is outside a list of {1}", index, size),
              site);
}

}  // namespace Engine
