// The archive's manifest, FOLDER/manifesto.csv: one line per report, line and day archived or
// found without data, as pt_BR CSV like the exports; written whole after each file.
#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <map>
#include <tuple>

namespace reportrun
{

struct ManifestEntry {
    QString report;
    QString line;
    QDate day;
    QString situacao;     // R10's situation as the form names it; empty for R08
    bool written = false; // false: the day had no data for the report and line
    int pages = 0;
    int halves = 0;
    QString file; // relative to the archive folder, with forward slashes
    QString sha256;
    QString digest;
};

class Manifest
{
public:
    explicit Manifest(QString path) : path_(std::move(path)) {}

    // Reads the manifest already there, if any. False, with the reason, when the file is there
    // but is no manifest of ours: it is then left as it is.
    bool load(QString* error);
    // Adds entry, or replaces the one of its report, line and day.
    void put(const ManifestEntry& entry);
    // Writes the manifest whole (through a temporary file renamed over it). False with error.
    bool save(QString* error) const;

    QList<ManifestEntry> entries() const;

private:
    using Key = std::tuple<QDate, qlonglong, QString>; // day, line, report: the file's order
    QString path_;
    std::map<Key, ManifestEntry> entries_;
};

} // namespace reportrun
