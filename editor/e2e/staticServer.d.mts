export function serveDirectory(root: string, firstPort?: number, lastPort?: number): Promise<{ url: string; close: () => Promise<void> }>;
