#include "retrieval/FileHandOver.h"

#include "retrieval/MediaRules.h"

bool HandOverFile(const FileHandOver& handOver, const MediaChoice& choice, const std::string& file,
                  const std::string& address, bool replace, bool fresh)
{
    switch (choice.kind) {
    case MediaKind::Program:
    case MediaKind::Movie:
        if (handOver.runProgram)
            handOver.runProgram(choice.program, file);
        return true;
    case MediaKind::Sound:
        if (handOver.playSound)
            handOver.playSound(file);
        return true;
    case MediaKind::Page:
        if (handOver.openPage)
            handOver.openPage(file, address, replace, fresh);
        return true;
    case MediaKind::Picture:
        if (!handOver.openPicture)
            break;
        handOver.openPicture(file, address, replace, fresh);
        return true;
    case MediaKind::Other:
        break;
    }
    return false;
}
