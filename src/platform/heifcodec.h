#pragma once

#include "platform/imagecodec.h"

#include <QByteArray>

// HEIC/HEIF pictures, what phones take by default. Qt has no reader for them; libheif decodes.
namespace platform {

// Whether the bytes begin as a HEIF file does (its file-type box names a HEIF brand).
bool looksLikeHeif(const QByteArray& bytes);

// The primary image, upright (the file's rotation and mirroring applied), its longer side at most
// maxSide with its proportions kept. Refused as too large when its own pixels are more than
// ImageAllocationLimitMB, since the decoder cannot scale while decoding.
DecodedImage decodeHeif(const QByteArray& bytes, int maxSide);

} // namespace platform
