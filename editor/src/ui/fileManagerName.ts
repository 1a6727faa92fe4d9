/** The platform's file manager, as the folder buttons and their messages name it: "Explorer" on
 * Windows, "Files" on Linux, and "Finder" on macOS and before the platform is known. */
export function fileManagerName(platform: string): string {
  if (platform === 'windows') return 'Explorer';
  if (platform === 'linux') return 'Files';
  return 'Finder';
}
