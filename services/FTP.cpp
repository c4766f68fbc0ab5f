/*
 * Hands size and download requests to the services' transfers with the stored account, and both
 * returns the transfer and keeps it in `ftpRequest`; without services both are null.
 */
#include "services/FTP.h"

#include "platform/services/ServicesModule.h"

namespace Brawler {

FTP::FTP(std::string hostIP, std::string userName, std::string password)
    : host(std::move(hostIP)), user(std::move(userName)), pass(std::move(password)) {}

std::shared_ptr<engine::FileTransfer> FTP::Download(const std::string& remoteFile, const std::string& localFile,
                                                    long long expectedSize, long long maxBytes) {
  engine::ServicesModule* services = engine::ServicesModule::Find();
  // The assignment releases this object's share of the previous transfer, so whoever still waits
  // on that one needs a pointer of its own.
  ftpRequest =
      services ? services->transfers().Download(Account(), remoteFile, localFile, expectedSize, maxBytes) : nullptr;
  return ftpRequest;
}

std::shared_ptr<engine::FileTransfer> FTP::GetLenght(const std::string& remoteFile) {
  engine::ServicesModule* services = engine::ServicesModule::Find();
  ftpRequest = services ? services->transfers().Size(Account(), remoteFile) : nullptr;
  return ftpRequest;
}

}  // namespace Brawler
