#pragma once
// The one status-bar line that ends a run of a page's pictures: "Document
// Done." alone when every picture came, otherwise followed by how many could
// not be fetched (with the host's last word on why) and how many were left
// on the host for their size. A page of broken pictures thus says so once,
// instead of a message box per picture.

#include <string>

struct PictureRunCounts {
    int failed = 0;           // fetches that ended without a picture
    int skipped = 0;          // pictures larger than the limit, left on the host
    std::string lastMessage;  // the last message a failed fetch would have shown
};

std::string PictureRunSummary(const PictureRunCounts& counts);
