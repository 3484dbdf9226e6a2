/*
 * Counts and hashes the bytes on their way into a draft file, which Finish commits after checking
 * both against the manifest's entry.
 */
#include "engine/package/bundle_writer.h"

#include <utility>

#include "engine/base/format.h"
#include "engine/host/host.h"

namespace Engine {

BundleWriter::Draft::Draft(const Path& path) : file(TheHost().dataFolder, path) {}

BundleWriter::BundleWriter(BundleInfo bundle, Path file)
    : bundle_(std::move(bundle)), file_(std::move(file)) {}

void BundleWriter::Begin() {
  // Each attempt starts with a fresh count, draft and digest.
  written_ = 0;
  draft_.emplace(file_);
}

void BundleWriter::Write(std::string_view bytes) {
  // Checked before writing: with a size of 100 and 90 written, 11 more bytes are refused.
  if (written_ + std::ssize(bytes) > bundle_.size) {
    throw Error(ErrorKind::Content, Format("it has more than {0} bytes", bundle_.size));
  }
  Draft& draft = Require(draft_, "the draft");
  draft.file.Write(bytes);
  draft.digest.Add(bytes);
  written_ += std::ssize(bytes);
}

void BundleWriter::Finish() {
  Draft& draft = Require(draft_, "the draft");
  bundle_.Verify(written_, draft.digest.Finish());
  draft.file.Commit();
  draft_.reset();
}

}  // namespace Engine
