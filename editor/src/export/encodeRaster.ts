// Encoding a raster into a file in the page.

export function canvasToBlob(canvas: HTMLCanvasElement, type: string, quality?: number): Promise<Blob> {
  return new Promise((resolve, reject) => {
    canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error(`The picture could not be encoded as ${type}`))), type, quality);
  });
}

/** Webviews that cannot encode a type quietly answer PNG instead: check what came back. */
export function encodedAs(blob: Blob, type: string): boolean {
  return blob.type === type;
}
