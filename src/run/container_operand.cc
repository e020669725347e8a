#include "run/container_operand.h"

#include "run/member_file_names.h"
#include "run_error.h"

namespace lumvane {

namespace {

#if defined(_WIN32)
constexpr std::string_view kFolderSeparators = "/\\:";
#else
constexpr std::string_view kFolderSeparators = "/";
#endif

// The folder part of `name`, its last separator included; empty for a name in the current folder.
std::string folderOf(std::string_view name) {
  const std::size_t cut = name.find_last_of(kFolderSeparators);
  return cut == std::string_view::npos ? std::string() : std::string(name.substr(0, cut + 1));
}

std::string asFolder(std::string_view folder) {
  if (folder.empty() || kFolderSeparators.find(folder.back()) != std::string_view::npos)
    return std::string(folder);
  return std::string(folder) + "/";
}

}  // namespace

ContainerOperand::ContainerOperand(FileSystem& files, const std::string& image, ContainerFormat format,
                                   std::string_view outputDir)
    : image_(image) {
  open(files, format, outputDir);
}

void ContainerOperand::open(FileSystem& files, ContainerFormat format, std::string_view outputDir) {
  folder_ = outputDir.empty() ? folderOf(image_) : asFolder(outputDir);
  bytes_ = std::make_unique<std::string>(files.readProgram(image_, kContainerByteLimit));
  container_ = openContainer(format, *bytes_);
  fileNames_ = memberFileNames(container_->members());
}

std::optional<ContainerOperand> ContainerOperand::ofMember(FileSystem& files, const std::string& operand,
                                                           std::string_view outputDir) {
  // Each pass moves past one more colon, so there are at most as many as the operand has bytes.
  for (std::size_t colon = operand.find(':'); colon != std::string::npos;
       colon = operand.find(':', colon + 1)) {
    const std::string image = operand.substr(0, colon);
    std::string head;
    try {
      head = files.readProgram(image, kContainerSignatureSize);
    } catch (const RunError&) {
      // Not a file that can be read: the colon belongs to a folder's name or the member's.
      continue;
    }
    const ContainerFormat format = containerFormatOf(image, head);
    if (format == ContainerFormat::kNone) continue;
    ContainerOperand container;
    container.image_ = image;
    container.open(files, format, outputDir);
    container.named_ = findMember(container.container_->members(), container.fileNames_,
                                  std::string_view(operand).substr(colon + 1));
    return container;
  }
  return std::nullopt;
}

std::string ContainerOperand::shownName(std::size_t index) const {
  return image_ + ":" + container_->members().at(index).text;
}

std::string ContainerOperand::listingStem(std::size_t index) const { return folder_ + fileNames_.at(index); }

}  // namespace lumvane
