#pragma once

// Read-only files shipped with the app, read by asset path ("assets/bible/index.json").
// Every read really suspends, since reading an asset is an asynchronous operation.
// An asset path is relative to the asset root and may not leave it.

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

namespace ostrel {

class AssetError : public std::runtime_error {
public:
    AssetError(const QString &path, const QString &reason);
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

class AssetSource {
public:
    virtual ~AssetSource() = default;

    // The bytes of an asset; throws AssetError when it cannot be read.
    virtual QCoro::Task<QByteArray> load(QString path) = 0;
    // Whether an asset exists, without reading it.
    virtual bool exists(const QString &path) const = 0;
    // A short text that changes whenever the asset does (its size, time and last bytes), made
    // without reading it; none when this source cannot tell, and then nothing derived from the
    // asset is kept between runs.
    virtual std::optional<QByteArray> fingerprint(const QString &path) const
    {
        Q_UNUSED(path);
        return std::nullopt;
    }

    // The asset decoded as UTF-8 text. Texts are cached, as the platform's asset reader does.
    QCoro::Task<QString> loadString(QString path);
    void clearTextCache() { m_textCache.clear(); }

    // Decoded forms of assets that their readers keep as long as this source lives (the
    // reader's side-by-side bundles), by the reader's own key.
    template <class T>
    std::shared_ptr<const T> decoded(const QString &key) const
    {
        return std::static_pointer_cast<const T>(m_decoded.value(key));
    }
    void keepDecoded(const QString &key, std::shared_ptr<const void> value) { m_decoded.insert(key, std::move(value)); }

    // The app's asset source: the asset bundle of the process, replaceable by tests.
    static AssetSource &shared();
    static void setShared(std::shared_ptr<AssetSource> source);

    // Refuses absolute paths, empty segments and "..": an asset path cannot leave the root.
    static void checkPath(const QString &path);

private:
    QHash<QString, QString> m_textCache;
    QHash<QString, std::shared_ptr<const void>> m_decoded;
};

// Assets in a folder on disk. The default root is the app's data folder: the folder named
// by OSTREL_DATA_DIR, else the folder that holds the app library.
class FileAssetSource : public AssetSource {
public:
    explicit FileAssetSource(QString root);
    static QString defaultRoot();

    QCoro::Task<QByteArray> load(QString path) override;
    bool exists(const QString &path) const override;
    std::optional<QByteArray> fingerprint(const QString &path) const override;
    const QString &root() const { return m_root; }

private:
    QString m_root;
};

} // namespace ostrel
