#include "retrieval/FileHandOver.h"

FileHandOver& TheFileHandOver()
{
    static FileHandOver handOver;
    return handOver;
}
