#include "comm/CPhBookDoc.h"

#include <QIODevice>

#include <fstream>

#include "ulvport/core/FileReplace.h"

CPhBookDoc::~CPhBookDoc()
{
    m_session.phoneBookOpen = false;
}

bool CPhBookDoc::SerializeLoad(QIODevice& in)
{
    // The table holds 50 lines of 149 characters; a larger file is cut there.
    constexpr qint64 kMostRead = 64 * 1024;
    const QByteArray bytes = in.read(kMostRead);
    m_list = phonebook::PhoneBookList::FromFile(bytes.toStdString());
    return true;
}

bool CPhBookDoc::Save()
{
    if (!m_list)
        return false;
    const std::string target = PathName().toStdString();
    const std::string written = target + ".tmp";
    {
        std::ofstream out(written, std::ios::binary | std::ios::trunc);
        out << m_list->ToFile();
        out.close();
        if (!out) {
            std::remove(written.c_str());
            return false;
        }
    }
    return ulvport::ReplaceFileWith(written, target);
}
