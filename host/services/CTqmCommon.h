#pragma once
// Folders and the options key of the host editor.
//
// Folder paths are handed to the module in its own form: absolute, with "\" as the
// separator and a trailing "\", so that the module can append relative names such as
// "Aff\AffiliateUser.XML" as it always has. getNativePath turns such a path into one
// this platform can open, matching existing folder and file names without regard to
// case ("Aff" and "aff" are one folder); getNativePathUnder and getFileUrlUnder do the
// same for a relative name below a given folder, which the name can never leave.
//
// The environment variable TOV_PRODUCT_ROOT moves every folder below one root: the
// per-user data, the image folder, the download cache, the options store, and (when
// ROOT/data exists) the installed data. Tests give each case a root of its own.
#include <QString>

class CTqmCommon {
public:
    enum FolderKind {
        UserData = 0,
        ProductImages = 8,
        DownloadCache = 9,
        InstalledData = 16,
    };

    // The folder of a kind, in the module's form ("\...\"); empty for an unknown kind.
    static QString getProductFolder(int folderType, int findPriority = 0);
    // Path of the editor's options key, below which CRegistryBase keeps its values.
    static QString getHKCUTovpageOptions();

    // A module path ("\home\u\.local\share\tovpage\Aff\a.xml") in native form, each
    // existing component matched without regard to case.
    static QString getNativePath(const QString& modulePath);
    // The native path of the module's relative name ("aff\AffiliatePart.js") below
    // folder (module or native form): "\" and "/" both separate, "." and ".." are
    // resolved within the name, and existing components, folder's included, are matched
    // without regard to case. Empty when the name is absolute or climbs above folder.
    static QString getNativePathUnder(const QString& folder, const QString& relativeName);
    // The same file as a percent-encoded file: URL that a browser loads; empty when the
    // name is refused as above.
    static QString getFileUrlUnder(const QString& folder, const QString& relativeName);
    // A native absolute path in the module's form.
    static QString toModulePath(const QString& nativePath);

    // The data shipped with the program (native path): the source tree's data/ for the
    // programs of the build folder, else share/tovaffiliate of the prefix the program is
    // installed in (found from the program's folder, so a moved prefix works).
    static QString getShippedDataFolder();
    static QString shippedDataFolderFor(const QString& programFolder);
    // The root set by TOV_PRODUCT_ROOT, or empty.
    static QString overrideRoot();
};
