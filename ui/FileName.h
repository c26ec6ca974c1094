// File and folder names as the file system holds them: any bytes but NUL.
// They are carried in a QString without loss (bytes that are not UTF-8 become
// lone surrogates, U+DC80 to U+DCFF, one per byte), turned back into the very
// same bytes for every system call, and shown with U+FFFD in their place.
// Qt's own conversion would turn such bytes into U+FFFD for good, and the
// folder could not be found again.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <string>

namespace sorvane::ui {

/// The name `bytes` as text: UTF-8 sequences as their characters, every other
/// byte as the lone surrogate U+DC00 + byte. Never fails.
QString DecodeFileName(QByteArrayView bytes);

/// The bytes of a name made by DecodeFileName (or typed as ordinary text):
/// characters as UTF-8, each lone surrogate U+DC80..U+DCFF as its byte. Any
/// other lone surrogate becomes U+FFFD's bytes. Never fails.
QByteArray EncodeFileName(const QString& name);
std::string EncodeFileNameStd(const QString& name);

/// `name` for the user's eyes: every byte that was not UTF-8 as U+FFFD.
QString DisplayFileName(const QString& name);

/// True when `name` holds a byte that was not UTF-8, so that Qt's own file
/// functions (which decode every name as UTF-8) cannot reach it.
bool HasUndecodableBytes(const QString& name);

}  // namespace sorvane::ui
