#pragma once
// The one place where a product picture of the service gets its local copy: below the
// image folder's "ProductImages" folder, named after its address, and downloaded only
// when that file is not there yet. The product list's thumbnails and the product
// insertion both take their pictures from here.
#include <QString>
#include <atomic>

// The local copy of the picture at url, in the module's path form ("\...\"; open it
// through CTqmCommon::getNativePath): the image folder + "ProductImages\" + the address
// without its "http://", with ".jpg" appended unless the name ends in a picture
// extension, "?" made "_" and "/" a folder separator. Downloaded when the file is not
// there yet.
//
// The address is the service's, so it is not trusted to name a file: a name that is
// absolute or would climb out of "ProductImages" ("..", a drive, an empty host) is
// refused, and an address that is not plain http is not fetched. Empty when refused,
// when the download fails, or when cancel is raised (it reaches the download, which then
// stops between chunks or while it waits for data).
QString localizeProductImage(const QString& url, const std::atomic<int>* cancel = nullptr);

// The file name localizeProductImage gives url, relative to the "ProductImages" folder
// with "/" separators, without touching the disk; empty when refused.
QString productImageRelativeName(const QString& url);
