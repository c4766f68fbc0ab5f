#pragma once
// A minimal file-server client for the cross-promotion: the size of a remote file and its download.
// Both run through the services' transfers (no frame waits); a routine waits on what they return.
#include <memory>
#include <string>

#include "platform/services/FileTransfers.h"

namespace Brawler {

class FTP {
 public:
  /// `hostIP` with its scheme and a trailing slash ("ftp://host:port/").
  FTP(std::string hostIP, std::string userName, std::string password);

  std::string host;
  std::string user;
  /// The transfer in progress.
  std::shared_ptr<engine::FileTransfer> ftpRequest;
  int bufferSize = 2048;

  /// Fetches host + remoteFile into localFile (through a temporary file; the old one stays unless the
  /// new one arrived whole and, when `expectedSize` >= 0, of that size). Null without services.
  std::shared_ptr<engine::FileTransfer> Download(const std::string& remoteFile, const std::string& localFile,
                                                 long long expectedSize = -1, long long maxBytes = -1);
  /// The size the server reports for host + remoteFile; the transfer fails (never reads 0) when the
  /// server gives none.
  std::shared_ptr<engine::FileTransfer> GetLenght(const std::string& remoteFile);

 private:
  engine::FtpAccount Account() const { return {host, user, pass}; }
  std::string pass;
};

}  // namespace Brawler
