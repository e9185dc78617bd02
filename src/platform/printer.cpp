/*
 * Merges paper and orientation codes separately: opened 8/1, confirmed 9/2 with only orientation
 * picked gives 8/2.
 */
#include "platform/printer.h"

namespace platform {

PaperChoice paperAfterDialog(const PaperChoice& opened, const PaperChoice& confirmed,
                             const DialogChoices& picked)
{
    if (picked.printer)
        return confirmed;
    return {picked.paper ? confirmed.paperCode : opened.paperCode,
            picked.orientation ? confirmed.orientationCode : opened.orientationCode};
}

} // namespace platform
