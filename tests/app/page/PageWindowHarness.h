#pragma once
// Starts the real program in a scratch home for page window tests, with
// helpers to write pages and pictures, open them and reach the page view.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "framework/MessageBox.h"

class CPagoraApp;
class QImage;
class QColor;

// Pixels of `image` within `tolerance` of `colour` in each of red, green and blue.
int PixelsNear(const QImage& image, const QColor& colour, int tolerance = 30);

class CMainFrame;
class CPagoraDoc;
class CPagoraView;

class PageWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the homepage before start-up when given.
    CMainFrame* Start(const QByteArray& homepage = QByteArray());

    QString HomePath(const QString& name) const { return m_home.path() + "/" + name; }
    QString WritePage(const QString& name, const QByteArray& html) const;
    static QByteArray Fixture(const QString& name);
    // A 48 x 32 GIF of coloured diagonals and a 40 x 24 BMP.
    static void WriteGif(const QString& path);
    static void WriteBmp(const QString& path);

    CPagoraDoc* Doc() const;
    CPagoraView* View() const;
    // Paints the page view, so its layout (and the history's page height) is done.
    void Paint() const;
    std::string CurrentPath() const;
    bool OpenLocalFile(const QString& path) const;

    QTemporaryDir m_home;
    std::filesystem::path m_before;
    std::unique_ptr<CPagoraApp> m_app;
    QStringList m_messages;
};
